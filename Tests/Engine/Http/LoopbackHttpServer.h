/*
 * Accepts connections on one thread and serves each connection on a thread of its own. An answered
 * request lands in Received and a connection that ended without an answer is counted in Closed;
 * both happen under Mutex and wake the waiting test through Changed. The destructor sets
 * bStopping, and the loops notice it because they poll for no more than 20 ms at a time.
 */
#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for tests: it records each request and answers 200, or, when told to
// hold, never answers and only notes when the client gives up.

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

class FLoopbackHttpServer
{
public:
	struct FReceived
	{
		std::string Method;
		std::string Path;
		// Header names in lower case.
		std::map<std::string, std::string> Headers;
		std::string Body;
	};

	explicit FLoopbackHttpServer(bool bInHold = false) : bHold(bInHold)
	{
		Listener = socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in Address{};
		Address.sin_family = AF_INET;
		Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		// Port 0 lets the system pick a free port; getsockname below reads back which one it
		// chose. This way servers in parallel tests do not collide.
		Address.sin_port = 0;
		bind(Listener, reinterpret_cast<sockaddr*>(&Address), sizeof(Address));
		listen(Listener, 64);
		socklen_t Length = sizeof(Address);
		getsockname(Listener, reinterpret_cast<sockaddr*>(&Address), &Length);
		Port = ntohs(Address.sin_port);
		// Started last, when the socket already listens and the port is known. A client can
		// connect as soon as the constructor returns.
		Acceptor = std::thread([this] { AcceptLoop(); });
	}

	~FLoopbackHttpServer()
	{
		{
			// The lock ends before the joins: the threads take the same mutex in IsStopping, and
			// holding it here would block them for good.
			std::lock_guard<std::mutex> Lock(Mutex);
			bStopping = true;
		}
		// Only the acceptor adds to Connections, so once it has ended the list can be walked
		// without a lock.
		Acceptor.join();
		for (std::thread& Connection : Connections)
		{
			Connection.join();
		}
		close(Listener);
	}

	std::string Url(const std::string& Path) const { return "http://127.0.0.1:" + std::to_string(Port) + Path; }

	// Waits until Count requests have arrived; false when they do not come in time.
	bool WaitForRequests(size_t Count, double Seconds = 10.0)
	{
		std::unique_lock<std::mutex> Lock(Mutex);
		return Changed.wait_for(Lock, std::chrono::duration<double>(Seconds), [&] { return Received.size() >= Count; });
	}

	// Waits until Count held connections have been closed by the client.
	bool WaitForClosedConnections(size_t Count, double Seconds = 10.0)
	{
		std::unique_lock<std::mutex> Lock(Mutex);
		return Changed.wait_for(Lock, std::chrono::duration<double>(Seconds), [&] { return Closed >= Count; });
	}

	// Returns a copy, so the caller can read it while other requests still arrive.
	std::vector<FReceived> GetReceived()
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		return Received;
	}

private:
	bool IsStopping()
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		return bStopping;
	}

	void AcceptLoop()
	{
		while (!IsStopping())
		{
			pollfd Poll{Listener, POLLIN, 0};
			if (poll(&Poll, 1, 20) > 0)
			{
				const int Socket = accept(Listener, nullptr, nullptr);
				if (Socket >= 0)
				{
					Connections.emplace_back([this, Socket] { Serve(Socket); });
				}
			}
		}
	}

	// Reads what the client sends; false once it closes or the server stops.
	bool ReadMore(int Socket, std::string& Buffer)
	{
		while (!IsStopping())
		{
			pollfd Poll{Socket, POLLIN, 0};
			// A time-out and a poll error both lead back to the stop check.
			if (poll(&Poll, 1, 20) <= 0)
			{
				continue;
			}
			char Chunk[4096];
			const ssize_t Count = recv(Socket, Chunk, sizeof(Chunk), 0);
			// Zero means that the client closed its side, a negative count is an error; both end
			// the connection.
			if (Count <= 0)
			{
				return false;
			}
			Buffer.append(Chunk, static_cast<size_t>(Count));
			return true;
		}
		return false;
	}

	void Serve(int Socket)
	{
		std::string Buffer;
		size_t HeaderEnd = std::string::npos;
		// The head may arrive in pieces, so the whole buffer is searched again after each read.
		while ((HeaderEnd = Buffer.find("\r\n\r\n")) == std::string::npos)
		{
			if (!ReadMore(Socket, Buffer))
			{
				NoteClosed(Socket);
				return;
			}
		}
		if (bHold)
		{
			// Reads on without answering until the client closes or the server stops. Held
			// requests never reach Received, so wait for them with WaitForClosedConnections, not
			// WaitForRequests.
			while (ReadMore(Socket, Buffer))
			{
			}
			NoteClosed(Socket);
			return;
		}
		FReceived Request = ParseHead(Buffer.substr(0, HeaderEnd));
		const size_t Length =
		    std::stoul(Request.Headers.count("content-length") ? Request.Headers["content-length"] : "0");
		// The 4 is the blank line that ends the head: with the head ending at 100 and a length of
		// 5, reading goes on until 109 bytes are there. If the client leaves early, the body is
		// what arrived.
		while (Buffer.size() < HeaderEnd + 4 + Length && ReadMore(Socket, Buffer))
		{
		}
		Request.Body = Buffer.substr(HeaderEnd + 4, Length);
		const std::string Answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
		// MSG_NOSIGNAL turns a write to a client that has gone into an error; otherwise SIGPIPE
		// would end the test process.
		send(Socket, Answer.data(), Answer.size(), MSG_NOSIGNAL);
		close(Socket);
		std::lock_guard<std::mutex> Lock(Mutex);
		// Recorded only after the answer is sent, so a client can be finished before its request
		// shows up here. Tests therefore call WaitForRequests first.
		Received.push_back(std::move(Request));
		Changed.notify_all();
	}

	static FReceived ParseHead(const std::string& Head)
	{
		FReceived Request;
		size_t LineStart = 0;
		size_t LineEnd = Head.find("\r\n");
		const std::string RequestLine = Head.substr(0, LineEnd);
		const size_t FirstBlank = RequestLine.find(' ');
		Request.Method = RequestLine.substr(0, FirstBlank);
		// For "POST /capture/ HTTP/1.1" the blanks are at 4 and 14, so the path is the 14 - 4 - 1
		// = 9 characters from 5 on.
		Request.Path = RequestLine.substr(FirstBlank + 1, RequestLine.find(' ', FirstBlank + 1) - FirstBlank - 1);
		while (LineEnd != std::string::npos)
		{
			LineStart = LineEnd + 2;
			LineEnd = Head.find("\r\n", LineStart);
			const std::string Line =
			    Head.substr(LineStart, LineEnd == std::string::npos ? std::string::npos : LineEnd - LineStart);
			const size_t Colon = Line.find(':');
			if (Colon == std::string::npos)
			{
				continue;
			}
			std::string Name = Line.substr(0, Colon);
			for (char& Character : Name)
			{
				Character = static_cast<char>(tolower(static_cast<unsigned char>(Character)));
			}
			const size_t ValueStart = Line.find_first_not_of(' ', Colon + 1);
			// A header sent twice keeps its last value, and one with nothing but blanks after the
			// colon becomes empty.
			Request.Headers[Name] = ValueStart == std::string::npos ? "" : Line.substr(ValueStart);
		}
		return Request;
	}

	void NoteClosed(int Socket)
	{
		close(Socket);
		std::lock_guard<std::mutex> Lock(Mutex);
		++Closed;
		Changed.notify_all();
	}

	const bool bHold;
	int Listener = -1;
	int Port = 0;
	std::thread Acceptor;
	std::vector<std::thread> Connections;

	// Guards Received, Closed and bStopping, which several threads use.
	std::mutex Mutex;
	std::condition_variable Changed;
	std::vector<FReceived> Received;
	size_t Closed = 0;
	bool bStopping = false;
};
