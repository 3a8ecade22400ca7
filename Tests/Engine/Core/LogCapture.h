#pragma once

#include "Logging.h"

// Collects the engine log's lines while it lives, instead of printing them.
class FLogCapture
{
public:
	FLogCapture()
	    : Previous(FLog::SetSink([this](const FLogCategory&, ELogVerbosity, const FString& Text) { Lines.Add(Text); }))
	{
	}
	FLogCapture(const FLogCapture&) = delete;
	FLogCapture& operator=(const FLogCapture&) = delete;
	~FLogCapture() { FLog::SetSink(Previous); }

	bool AnyLineContains(const FString& Text) const
	{
		for (const FString& Line : Lines)
		{
			if (Line.Contains(Text, ESearchCase::CaseSensitive))
			{
				return true;
			}
		}
		return false;
	}

	TArray<FString> Lines;

private:
	FLog::FSink Previous;
};
