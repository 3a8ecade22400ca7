/*
 * Runs HTTP transfers on one worker thread around a libcurl multi handle. Callers add requests to
 * a queue under a mutex and wake the worker, which moves them to its own list of active transfers,
 * drives them together, and drops each one when libcurl reports it done, whatever the outcome. The
 * outstanding count covers both the queue and the list and limits what is accepted. Stopping sets
 * a flag and a deadline; the worker leaves its loop when nothing is outstanding or the deadline
 * has passed.
 */
#include "CurlHttpTransport.h"

#include "Logging.h"

#include <chrono>
#include <curl/curl.h>
#include <deque>
#include <list>
#include <mutex>
#include <thread>

DEFINE_LOG_CATEGORY_STATIC(LogHttp);

namespace
{
using FClock = std::chrono::steady_clock;

// Fractions are cut off: 1.5 gives 1500, 0.0005 gives 0. libcurl reads 0 as its default connect
// timeout, or as no total timeout.
long Milliseconds(double Seconds)
{
	return static_cast<long>(Seconds * 1000.0);
}

// Returning the full size tells libcurl the data was consumed; a smaller number would fail the
// transfer. With no callback set, libcurl would write the body to standard output.
size_t DiscardBody(char*, size_t Size, size_t Count, void*)
{
	return Size * Count;
}

// One transfer with everything libcurl reads from while it runs.
struct FTransfer
{
	// libcurl keeps a pointer to the body, not a copy, so the request must live as long as the
	// transfer.
	FHttpRequestData Request;
	CURL* Easy = nullptr;
	curl_slist* Headers = nullptr;

	~FTransfer()
	{
		// The easy handle goes first because it still refers to the header list.
		curl_easy_cleanup(Easy);
		curl_slist_free_all(Headers);
	}
};
} // namespace

class FCurlHttpTransport::FWorker
{
public:
	explicit FWorker(const FCurlHttpSettings& InSettings) : Settings(InSettings)
	{
		static std::once_flag GlobalInit;
		std::call_once(GlobalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
		Multi = curl_multi_init();
		// Started in the constructor's body, when every member is built, because Run uses them at
		// once.
		Thread = std::thread([this] { Run(); });
	}

	~FWorker()
	{
		// Stop joins the thread, so nothing uses the multi handle when it is freed.
		Stop();
		curl_multi_cleanup(Multi);
	}

	bool Enqueue(FHttpRequestData Request)
	{
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			if (bStopping)
			{
				return false;
			}
			if (Outstanding >= Settings.QueueCapacity)
			{
				UE_LOG(LogHttp, Warning, "HTTP queue full (%d requests): request dropped", Outstanding);
				return false;
			}
			Queue.push_back(std::move(Request));
			++Outstanding;
		}
		// Ends the worker's poll early; otherwise a new request could wait up to a second. A
		// wakeup sent between polls makes the next one return at once.
		curl_multi_wakeup(Multi);
		return true;
	}

	// Stops taking requests, lets those in flight run for the grace time at most, then aborts them.
	void Stop()
	{
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			// Only the first call sets the deadline, so the destructor's Stop after a Shutdown
			// does not extend the grace time.
			if (!bStopping)
			{
				bStopping = true;
				StopDeadline = FClock::now() + std::chrono::milliseconds(Milliseconds(Settings.ShutdownGraceSeconds));
			}
		}
		curl_multi_wakeup(Multi);
		if (Thread.joinable())
		{
			Thread.join();
		}
	}

	int32 GetOutstanding() const
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		return Outstanding;
	}

private:
	void Run()
	{
		while (!ShouldEnd())
		{
			StartQueued();
			int Running = 0;
			curl_multi_perform(Multi, &Running);
			FinishDone();
			// The short wait while stopping makes the loop check the deadline about every 20 ms.
			curl_multi_poll(Multi, nullptr, 0, IsStopping() ? 20 : 1000, nullptr);
		}
		AbortActive();
	}

	bool IsStopping() const
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		return bStopping;
	}

	bool ShouldEnd() const
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		return bStopping && (Outstanding == 0 || FClock::now() >= StopDeadline);
	}

	void StartQueued()
	{
		// Taking the whole queue in one swap keeps the libcurl setup outside the lock, so Enqueue
		// is not held up. Outstanding stays as it is, since the requests only change lists.
		std::deque<FHttpRequestData> Taken;
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			Taken.swap(Queue);
		}
		for (FHttpRequestData& Request : Taken)
		{
			Start(std::move(Request));
		}
	}

	void Start(FHttpRequestData Request)
	{
		auto Transfer = std::make_unique<FTransfer>();
		Transfer->Request = std::move(Request);
		Transfer->Easy = curl_easy_init();
		Configure(*Transfer);
		curl_multi_add_handle(Multi, Transfer->Easy);
		Active.push_back(std::move(Transfer));
	}

	void Configure(FTransfer& Transfer) const
	{
		CURL* Easy = Transfer.Easy;
		const FHttpRequestData& Request = Transfer.Request;
		curl_easy_setopt(Easy, CURLOPT_URL, *Request.URL);
		curl_easy_setopt(Easy, CURLOPT_PROTOCOLS_STR, "http,https");
		// Keeps libcurl from using signals for timeouts, which does not suit a program with
		// several threads.
		curl_easy_setopt(Easy, CURLOPT_NOSIGNAL, 1L);
		curl_easy_setopt(Easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(Settings.ConnectTimeoutSeconds));
		curl_easy_setopt(Easy, CURLOPT_TIMEOUT_MS, Milliseconds(Settings.TotalTimeoutSeconds));
		curl_easy_setopt(Easy, CURLOPT_WRITEFUNCTION, DiscardBody);
		if (Request.Verb == "POST")
		{
			// With the size given, libcurl does not look for a terminating zero to find the body's
			// end.
			curl_easy_setopt(Easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(Request.Content.Len()));
			curl_easy_setopt(Easy, CURLOPT_POSTFIELDS, *Request.Content);
		}
		else if (!Request.Verb.IsEmpty() && Request.Verb != "GET")
		{
			// This changes only the method word; Content is sent for POST alone. An empty verb or
			// GET leaves libcurl's default, GET.
			curl_easy_setopt(Easy, CURLOPT_CUSTOMREQUEST, *Request.Verb);
		}
		// An empty "Expect" keeps libcurl from waiting for a go-ahead before it sends the body.
		Transfer.Headers = curl_slist_append(Transfer.Headers, "Expect:");
		for (const TPair<FString, FString>& Header : Request.Headers)
		{
			Transfer.Headers = curl_slist_append(Transfer.Headers, *(Header.Key + ": " + Header.Value));
		}
		curl_easy_setopt(Easy, CURLOPT_HTTPHEADER, Transfer.Headers);
	}

	void FinishDone()
	{
		int Left = 0;
		while (CURLMsg* Message = curl_multi_info_read(Multi, &Left))
		{
			if (Message->msg == CURLMSG_DONE)
			{
				Remove(Message->easy_handle);
			}
		}
	}

	void Remove(CURL* Easy)
	{
		for (auto It = Active.begin(); It != Active.end(); ++It)
		{
			if ((*It)->Easy == Easy)
			{
				curl_multi_remove_handle(Multi, Easy);
				// Erasing destroys the transfer and its easy handle, so the handle must already be
				// out of the multi handle.
				Active.erase(It);
				std::lock_guard<std::mutex> Lock(Mutex);
				--Outstanding;
				return;
			}
		}
	}

	void AbortActive()
	{
		for (const std::unique_ptr<FTransfer>& Transfer : Active)
		{
			curl_multi_remove_handle(Multi, Transfer->Easy);
		}
		std::lock_guard<std::mutex> Lock(Mutex);
		// Queued requests count too: 3 active and 2 queued take 5 off. No more can arrive, because
		// Enqueue refuses once bStopping is set.
		Outstanding -= static_cast<int32>(Active.size() + Queue.size());
		Active.clear();
		Queue.clear();
	}

	const FCurlHttpSettings Settings;
	CURLM* Multi = nullptr;
	std::thread Thread;
	// Touched by the worker only.
	std::list<std::unique_ptr<FTransfer>> Active;

	mutable std::mutex Mutex;
	std::deque<FHttpRequestData> Queue;
	int32 Outstanding = 0;
	bool bStopping = false;
	FClock::time_point StopDeadline;
};

FCurlHttpTransport::FCurlHttpTransport(const FCurlHttpSettings& Settings) : Worker(std::make_unique<FWorker>(Settings))
{
}

FCurlHttpTransport::~FCurlHttpTransport() = default;

bool FCurlHttpTransport::Send(FHttpRequestData Request)
{
	return Worker->Enqueue(std::move(Request));
}

void FCurlHttpTransport::Shutdown()
{
	Worker->Stop();
}

int32 FCurlHttpTransport::GetOutstandingCount() const
{
	return Worker->GetOutstanding();
}
