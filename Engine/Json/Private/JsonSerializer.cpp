#include "JsonSerializer.h"

#include "JsonSaxBuilder.h"
#include "Logging.h"

DEFINE_LOG_CATEGORY_STATIC(LogJson)

bool FJsonSerializer::Deserialize(const TSharedRef<TJsonReader<>>& Reader, TSharedPtr<FJsonObject>& OutObject)
{
	const std::string& Text = Reader->GetText().ToStdString();
	// The parser takes a NUL character for the end of the text and would accept whatever a valid document leaves
	// after one; JSON has no place for a raw NUL anywhere.
	const size_t Nul = Text.find('\0');
	if (Nul != std::string::npos)
	{
		UE_LOG(LogJson, Warning, "Cannot read JSON: NUL character at byte %lld", static_cast<int64>(Nul));
		return false;
	}
	FJsonSaxBuilder Builder(MaxDepth);
	if (!nlohmann::json::sax_parse(Text.data(), Text.data() + Text.size(), &Builder))
	{
		UE_LOG(LogJson, Warning, "Cannot read JSON: %s", *Builder.GetError());
		return false;
	}
	const TSharedPtr<FJsonObject>* Object = nullptr;
	if (!Builder.GetRoot()->TryGetObject(Object))
	{
		UE_LOG(LogJson, Warning, "Cannot read JSON: the document is not an object");
		return false;
	}
	OutObject = *Object;
	return true;
}
