#pragma once

#include "PngFile.h"
#include "SharedPointer.h"
#include "UnrealString.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// Writes screenshots as PNG files on a fixed set of worker threads, so that the frame that asked goes on while
// they are encoded. A few pictures wait at most: Add blocks while the queue is full. Flush waits until every
// picture added so far is on disk (or has failed with a warning); the destructor flushes, then stops the workers.
class FScreenshotWriter
{
public:
	FScreenshotWriter();
	~FScreenshotWriter();
	FScreenshotWriter(const FScreenshotWriter&) = delete;
	FScreenshotWriter& operator=(const FScreenshotWriter&) = delete;

	void Add(const FString& Path, TSharedRef<const FImageRgba8> Image);
	void Flush();

private:
	struct FJob
	{
		FString Path;
		TSharedRef<const FImageRgba8> Image;
	};

	void WriteJobs();

	std::mutex Mutex;
	std::condition_variable Changed;
	std::deque<FJob> Queue;
	int32 Writing = 0;
	bool bStopping = false;
	std::vector<std::thread> Workers;
};
