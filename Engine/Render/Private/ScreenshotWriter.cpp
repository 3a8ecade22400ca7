#include "ScreenshotWriter.h"

#include "Logging.h"

DEFINE_LOG_CATEGORY_STATIC(LogRender)

namespace
{
// Two encoders keep up with a picture a frame at 1280x720 and leave the other cores to the drawing.
constexpr int32 WorkerThreads = 2;
// Pictures waiting to be encoded (each a full frame, 3.7 MB at 1280x720) before Add waits for a free place.
constexpr size_t MaxQueuedPictures = 4;
} // namespace

FScreenshotWriter::FScreenshotWriter()
{
	for (int32 Index = 0; Index < WorkerThreads; ++Index)
	{
		Workers.emplace_back([this] { WriteJobs(); });
	}
}

FScreenshotWriter::~FScreenshotWriter()
{
	Flush();
	{
		const std::lock_guard Lock(Mutex);
		bStopping = true;
	}
	Changed.notify_all();
	for (std::thread& Worker : Workers)
	{
		Worker.join();
	}
}

void FScreenshotWriter::Add(const FString& Path, TSharedRef<const FImageRgba8> Image)
{
	{
		std::unique_lock Lock(Mutex);
		Changed.wait(Lock, [this] { return Queue.size() < MaxQueuedPictures; });
		Queue.push_back(FJob{Path, std::move(Image)});
	}
	Changed.notify_all();
}

void FScreenshotWriter::Flush()
{
	std::unique_lock Lock(Mutex);
	Changed.wait(Lock, [this] { return Queue.empty() && Writing == 0; });
}

void FScreenshotWriter::WriteJobs()
{
	std::unique_lock Lock(Mutex);
	while (true)
	{
		Changed.wait(Lock, [this] { return bStopping || !Queue.empty(); });
		if (Queue.empty())
		{
			return;
		}
		const FJob Job = std::move(Queue.front());
		Queue.pop_front();
		++Writing;
		Lock.unlock();
		Changed.notify_all();
		if (FPngFile::Write(Job.Path, *Job.Image))
		{
			UE_LOG(LogRender, Display, "Screenshot written to %s", *Job.Path);
		}
		Lock.lock();
		--Writing;
		Changed.notify_all();
	}
}
