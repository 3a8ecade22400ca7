/*
 * Tests HTTP sending at three levels. The module tests put a recording transport into FHttpModule
 * and look at what ProcessRequest hands to it. The transport tests skip the module and send
 * through curl to a server on the loopback address, which either answers or holds the connection
 * open. The last test runs a table of addresses through the URL parser.
 */
#include "CurlHttpTransport.h"
#include "HttpModule.h"
#include "HttpUrl.h"
#include "Logging.h"
#include "LoopbackHttpServer.h"
#include "RecordingHttpTransport.h"

#include <gtest/gtest.h>

namespace
{
// Fills the request data by hand, so that the transport tests do not depend on the module.
FHttpRequestData Post(const std::string& Url, const FString& Body)
{
	FHttpRequestData Request;
	Request.Verb = "POST";
	Request.URL = FString(Url);
	Request.Headers.Add(TPair<FString, FString>{"Content-Type", "application/json"});
	Request.Content = Body;
	return Request;
}

// Looks at the count every 5 ms, since the transfers run in the background. Returns true at once
// when nothing is outstanding, false when the time runs out. The steady clock keeps changes of the
// system time out of it.
bool WaitUntilIdle(const FCurlHttpTransport& Transport, double Seconds)
{
	const auto Deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds);
	while (Transport.GetOutstandingCount() > 0)
	{
		if (std::chrono::steady_clock::now() > Deadline)
		{
			return false;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
	return true;
}

double SecondsTaken(const TFunction<void()>& Work)
{
	const auto Start = std::chrono::steady_clock::now();
	Work();
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}
} // namespace

class HttpModuleTest : public testing::Test
{
protected:
	// The module is one object for the whole process, so a recorder left in place would carry over
	// into the next test.
	void TearDown() override { FHttpModule::Get().SetTransport(nullptr); }
};

TEST_F(HttpModuleTest, ProcessRequestHandsTheFilledRequestToTheTransport)
{
	auto Recorder = MakeShared<FRecordingHttpTransport>();
	FHttpModule::Get().SetTransport(Recorder);

	TSharedRef<FHttpRequest> Request = FHttpModule::Get().CreateRequest();
	Request->SetURL("https://example.invalid/capture/");
	Request->SetVerb("POST");
	Request->SetHeader("Content-Type", "text/plain");
	// Header names are compared without regard to case: this call replaces the value set above,
	// which leaves one header and not two.
	Request->SetHeader("content-type", "application/json");
	Request->SetContentAsString("{\"a\":1}");
	EXPECT_TRUE(Request->ProcessRequest());

	ASSERT_EQ(Recorder->GetRequests().Num(), 1);
	const FHttpRequestData& Sent = Recorder->GetRequests()[0];
	EXPECT_EQ(Sent.Verb, "POST");
	EXPECT_EQ(Sent.URL, "https://example.invalid/capture/");
	ASSERT_EQ(Sent.Headers.Num(), 1);
	EXPECT_TRUE(Sent.Headers[0].Value.Equals("application/json"));
	EXPECT_TRUE(Sent.Content.Equals("{\"a\":1}"));
}

TEST_F(HttpModuleTest, RequestWithoutAddressIsRefused)
{
	auto Recorder = MakeShared<FRecordingHttpTransport>();
	FHttpModule::Get().SetTransport(Recorder);
	EXPECT_FALSE(FHttpModule::Get().CreateRequest()->ProcessRequest());
	EXPECT_EQ(Recorder->GetRequests().Num(), 0);
}

TEST_F(HttpModuleTest, StartNetworkKeepsATransportSetByATest)
{
	auto Recorder = MakeShared<FRecordingHttpTransport>();
	FHttpModule::Get().SetTransport(Recorder);
	FHttpModule::Get().StartNetwork();
	// Compares addresses, so a new transport of the same type would fail as well.
	EXPECT_EQ(&FHttpModule::Get().GetTransport(), Recorder.Get());
}

TEST_F(HttpModuleTest, ShutdownDropsLaterRequestsUntilTheNetworkStartsAgain)
{
	auto Recorder = MakeShared<FRecordingHttpTransport>();
	FHttpModule::Get().SetTransport(Recorder);
	FHttpModule::Get().Shutdown();
	TSharedRef<FHttpRequest> Late = FHttpModule::Get().CreateRequest();
	Late->SetURL("https://example.invalid/capture/");
	Late->ProcessRequest();
	EXPECT_EQ(Recorder->GetRequests().Num(), 0);

	FHttpModule::Get().StartNetwork();
	// Shutdown let go of the recorder, so StartNetwork had to make a transport of its own, the
	// curl one.
	EXPECT_NE(dynamic_cast<FCurlHttpTransport*>(&FHttpModule::Get().GetTransport()), nullptr);
	FHttpModule::Get().Shutdown();
}

TEST(CurlHttpTransportTest, PostsVerbPathHeaderAndBodyToTheServer)
{
	FLoopbackHttpServer Server;
	FCurlHttpTransport Transport;
	// Line breaks, tabs and quotes in the body show that it travels unchanged and is not formatted
	// again.
	const FString Body = "{\n\t\"api_key\": \"k\",\n\t\"event\": \"e\"\n}";
	ASSERT_TRUE(Transport.Send(Post(Server.Url("/capture/"), Body)));

	// Send returns before the transfer is done. Without this wait the list of received requests
	// could still be empty when its first element is read.
	ASSERT_TRUE(Server.WaitForRequests(1));
	const FLoopbackHttpServer::FReceived Received = Server.GetReceived()[0];
	EXPECT_EQ(Received.Method, "POST");
	EXPECT_EQ(Received.Path, "/capture/");
	EXPECT_EQ(Received.Headers.at("content-type"), "application/json");
	EXPECT_EQ(Received.Body, Body.ToStdString());
	EXPECT_TRUE(WaitUntilIdle(Transport, 5.0));
}

TEST(CurlHttpTransportTest, FullQueueDropsTheRequestWithALogLine)
{
	// The held requests never finish, so the first two keep the capacity of 2 used up and the
	// third must be refused. With a server that answers, a place might be free again by then.
	FLoopbackHttpServer Server(/*bHold*/ true);
	FCurlHttpSettings Settings;
	Settings.QueueCapacity = 2;
	Settings.ShutdownGraceSeconds = 0.1;
	FCurlHttpTransport Transport(Settings);
	TArray<FString> Lines;
	FLog::FSink Previous =
	    FLog::SetSink([&](const FLogCategory&, ELogVerbosity, const FString& Text) { Lines.Add(Text); });

	EXPECT_TRUE(Transport.Send(Post(Server.Url("/a"), "1")));
	EXPECT_TRUE(Transport.Send(Post(Server.Url("/b"), "2")));
	EXPECT_FALSE(Transport.Send(Post(Server.Url("/c"), "3")));

	// Put back before the ASSERT, which can leave the test early; the sink would then go on
	// writing to a Lines array that no longer exists.
	FLog::SetSink(Previous);
	ASSERT_EQ(Lines.Num(), 1);
	EXPECT_TRUE(Lines[0].Contains("queue full"));
}

TEST(CurlHttpTransportTest, ServerThatNeverAnswersIsGivenUpAfterTheTotalTimeOut)
{
	FLoopbackHttpServer Server(/*bHold*/ true);
	FCurlHttpSettings Settings;
	Settings.TotalTimeoutSeconds = 0.3;
	FCurlHttpTransport Transport(Settings);
	ASSERT_TRUE(Transport.Send(Post(Server.Url("/slow"), "x")));

	// The limit of 10 s is only an upper bound for slow machines; the time-out of 0.3 s should
	// close the connection long before.
	EXPECT_TRUE(Server.WaitForClosedConnections(1, 10.0));
	EXPECT_TRUE(WaitUntilIdle(Transport, 10.0));
}

TEST(CurlHttpTransportTest, UnreachableServerEndsTheRequest)
{
	int Port = 0;
	{
		// The server takes a free port and gives it up at the end of this block, so the port
		// number is known but nothing listens there.
		FLoopbackHttpServer Closed;
		Port = std::stoi(Closed.Url("").substr(std::string("http://127.0.0.1:").size()));
	}
	FCurlHttpTransport Transport;
	ASSERT_TRUE(Transport.Send(Post("http://127.0.0.1:" + std::to_string(Port) + "/", "x")));
	EXPECT_TRUE(WaitUntilIdle(Transport, 10.0));
}

TEST(CurlHttpTransportTest, ShutdownAbortsWorkInFlightAfterTheGraceTimeAndRefusesMore)
{
	FLoopbackHttpServer Server(/*bHold*/ true);
	FCurlHttpSettings Settings;
	Settings.ShutdownGraceSeconds = 0.2;
	FCurlHttpTransport Transport(Settings);
	for (int Index = 0; Index < 5; ++Index)
	{
		ASSERT_TRUE(Transport.Send(Post(Server.Url("/held"), "x")));
	}

	// Long enough to see the hang it guards against, far beyond the grace time.
	EXPECT_LT(SecondsTaken([&] { Transport.Shutdown(); }), 5.0);
	EXPECT_EQ(Transport.GetOutstandingCount(), 0);
	EXPECT_FALSE(Transport.Send(Post(Server.Url("/late"), "x")));
	// The server saw all five connections close, so the transfers were really ended and not merely
	// dropped from the count.
	EXPECT_TRUE(Server.WaitForClosedConnections(5, 10.0));
}

TEST(HttpUrlTest, HostIsTheOneTheTransferConnectsTo)
{
	struct FCase
	{
		const char* Url;
		const char* Scheme; // null when the address is refused
		const char* Host;
		bool bLoopback;
	};
	const FCase Cases[] = {
	    {"https://capture.example/capture/", "https", "capture.example", false},
	    {"HTTP://LocalHost:8000/x", "http", "LocalHost", true},
	    {"http://localhost:@any.host/", "http", "any.host", false},
	    {"http://127.0.0.1:pw@any.host:80/", "http", "any.host", false},
	    {"http://any.host#@localhost/", "http", "any.host", false},
	    {"http://127.0.0.1/", "http", "127.0.0.1", true},
	    {"http://[::1]:9/capture/", "http", "[::1]", true},
	    {"http://localhost.any.host/", "http", "localhost.any.host", false},
	    {"localhost/capture/", nullptr, nullptr, false},
	    {"", nullptr, nullptr, false},
	    {"http://", nullptr, nullptr, false},
	    {"gopherx://localhost/", nullptr, nullptr, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Url);
		FHttpUrl Url;
		// An ASSERT, because the checks below make sense only when parsing succeeded exactly where
		// the table gives a scheme.
		ASSERT_EQ(FHttpUrl::Parse(Case.Url, Url), Case.Scheme != nullptr);
		if (Case.Scheme)
		{
			EXPECT_EQ(Url.GetScheme().ToStdString(), Case.Scheme);
			EXPECT_EQ(Url.GetHost().ToStdString(), Case.Host);
			EXPECT_EQ(Url.IsLoopback(), Case.bLoopback);
		}
	}
}
