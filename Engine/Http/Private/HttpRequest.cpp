/*
 * Keeps headers as a list searched from the front, and passes the filled-in data to the module's
 * current transport.
 */
#include "HttpRequest.h"

#include "HttpModule.h"

void FHttpRequest::SetHeader(const FString& Name, const FString& Value)
{
	for (TPair<FString, FString>& Header : Data.Headers)
	{
		if (Header.Key == Name)
		{
			Header.Value = Value;
			return;
		}
	}
	Data.Headers.Add(TPair<FString, FString>{Name, Value});
}

FString FHttpRequest::GetHeader(const FString& Name) const
{
	for (const TPair<FString, FString>& Header : Data.Headers)
	{
		if (Header.Key == Name)
		{
			return Header.Value;
		}
	}
	return FString();
}

bool FHttpRequest::ProcessRequest()
{
	if (Data.URL.IsEmpty())
	{
		return false;
	}
	// Send takes its argument by value, so this request keeps its data and can be processed again.
	return FHttpModule::Get().GetTransport().Send(Data);
}
