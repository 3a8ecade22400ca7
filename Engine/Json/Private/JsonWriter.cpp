/*
 * Walks a tree of values recursively and appends its JSON text to one buffer, which is handed to
 * the caller's string at the end. WriteValue picks the writer for each type, and the array and
 * object writers call back into it, so the tree must not contain itself. Compact and pretty output
 * take the same path and differ only in NewLine and the space after a colon.
 */
#include "JsonWriter.h"

#include "JsonObject.h"

#include <charconv>
#include <cmath>
#include <string>

namespace
{
// From this magnitude on, doubles no longer hold every whole number; such numbers are written in their shortest form.
constexpr double LargestExactInteger = 9007199254740992.0; // 2^53

// Builds the text of one document.
class FJsonTextBuilder
{
public:
	explicit FJsonTextBuilder(bool bInPretty) : bPretty(bInPretty) {}

	std::string& GetText() { return Text; }

	void WriteObject(const FJsonObject& Object)
	{
		// Returning early keeps an empty object as {} on one line in pretty output too.
		if (Object.Values.IsEmpty())
		{
			Text += "{}";
			return;
		}
		Text += '{';
		++Depth;
		bool bFirst = true;
		for (const auto& Field : Object.Values)
		{
			BeginItem(bFirst);
			WriteString(Field.Key);
			Text += bPretty ? ": " : ":";
			WriteValue(Field.Value.Get());
		}
		// Lowered before the line break so that the closing brace is indented like the line that
		// opened the object.
		--Depth;
		NewLine();
		Text += '}';
	}

private:
	void WriteArray(const TArray<TSharedPtr<FJsonValue>>& Elements)
	{
		if (Elements.IsEmpty())
		{
			Text += "[]";
			return;
		}
		Text += '[';
		++Depth;
		bool bFirst = true;
		for (const TSharedPtr<FJsonValue>& Element : Elements)
		{
			BeginItem(bFirst);
			WriteValue(Element.Get());
		}
		--Depth;
		NewLine();
		Text += ']';
	}

	// A null pointer, or an object value without an object, is written as JSON null.
	void WriteValue(const FJsonValue* Value)
	{
		// The casts below rely on Type, which each value class fixes in its constructor. A value
		// of type None also ends up as null.
		switch (Value ? Value->Type : EJson::Null)
		{
		case EJson::String:
			WriteString(static_cast<const FJsonValueString*>(Value)->GetValue());
			break;
		case EJson::Number:
			WriteNumber(static_cast<const FJsonValueNumber*>(Value)->GetValue());
			break;
		case EJson::Boolean:
			Text += static_cast<const FJsonValueBoolean*>(Value)->GetValue() ? "true" : "false";
			break;
		case EJson::Array:
			WriteArray(static_cast<const FJsonValueArray*>(Value)->GetValue());
			break;
		case EJson::Object:
			WriteObjectOrNull(static_cast<const FJsonValueObject*>(Value)->GetValue().Get());
			break;
		default:
			Text += "null";
			break;
		}
	}

	void WriteObjectOrNull(const FJsonObject* Object)
	{
		if (Object)
		{
			WriteObject(*Object);
		}
		else
		{
			Text += "null";
		}
	}

	void WriteNumber(double Number)
	{
		// JSON has no notation for NaN or infinity.
		if (!std::isfinite(Number))
		{
			Text += "null";
			return;
		}
		// Large enough for either form: the longest shortest-form double, such as
		// -1.7976931348623157e+308, takes 24 characters.
		char Buffer[32];
		// The magnitude test also keeps the int64 cast in range. So 3.0 is written as 3, while 2.5
		// and 1e300 take the floating-point form.
		const bool bWhole = std::fabs(Number) < LargestExactInteger && Number == std::trunc(Number);
		// A whole number goes through int64, which also writes -0 as 0.
		char* End = bWhole ? std::to_chars(Buffer, Buffer + sizeof(Buffer), static_cast<int64>(Number)).ptr
		                   : std::to_chars(Buffer, Buffer + sizeof(Buffer), Number).ptr;
		Text.append(Buffer, static_cast<size_t>(End - Buffer));
	}

	void WriteString(const FString& Value)
	{
		Text += '"';
		// Pure ASCII is already valid UTF-8 and skips the repair. Repaired text lives in a member
		// that the next repair overwrites, so it must be used up before another string is written.
		const std::string& Bytes = HasNonAscii(Value) ? ValidUtf8(Value) : Value.ToStdString();
		size_t RunStart = 0;
		for (size_t Index = 0; Index < Bytes.size(); ++Index)
		{
			const auto Character = static_cast<unsigned char>(Bytes[Index]);
			// Plain bytes are not copied one by one but left to gather into a run, which is
			// appended when an escape or the end is reached. For a"b that gives a, then \", then
			// b.
			if (Character >= 0x20 && Character != '"' && Character != '\\')
			{
				continue;
			}
			Text.append(Bytes, RunStart, Index - RunStart);
			WriteEscape(Character);
			RunStart = Index + 1;
		}
		Text.append(Bytes, RunStart, std::string::npos);
		Text += '"';
	}

	void WriteEscape(unsigned char Character)
	{
		switch (Character)
		{
		case '"':
			Text += "\\\"";
			break;
		case '\\':
			Text += "\\\\";
			break;
		case '\b':
			Text += "\\b";
			break;
		case '\f':
			Text += "\\f";
			break;
		case '\n':
			Text += "\\n";
			break;
		case '\r':
			Text += "\\r";
			break;
		case '\t':
			Text += "\\t";
			break;
		default:
		{
			static constexpr char Hex[] = "0123456789abcdef";
			Text += "\\u00";
			Text += Hex[Character >> 4];
			Text += Hex[Character & 0xF];
		}
		}
	}

	static bool HasNonAscii(const FString& Value)
	{
		for (const char Character : Value)
		{
			if (static_cast<unsigned char>(Character) >= 0x80)
			{
				return true;
			}
		}
		return false;
	}

	// The text with each invalid UTF-8 sequence replaced by U+FFFD, so that the document always reads back.
	const std::string& ValidUtf8(const FString& Value)
	{
		Repaired = FString::FromUtf16(Value.ToUtf16());
		return Repaired.ToStdString();
	}

	void BeginItem(bool& bFirst)
	{
		if (!bFirst)
		{
			Text += ',';
		}
		bFirst = false;
		NewLine();
	}

	void NewLine()
	{
		if (bPretty)
		{
			Text += '\n';
			Text.append(static_cast<size_t>(Depth), '\t');
		}
	}

	bool bPretty;
	int32 Depth = 0;
	std::string Text;
	FString Repaired;
};
} // namespace

void AppendJsonText(const FJsonObject& Object, bool bPretty, FString& Out)
{
	FJsonTextBuilder Builder(bPretty);
	Builder.WriteObject(Object);
	// Text already in Out is kept and the document goes after it; an empty Out simply takes over
	// the buffer.
	if (Out.IsEmpty())
	{
		Out = FString(std::move(Builder.GetText()));
	}
	else
	{
		Out += FString(std::move(Builder.GetText()));
	}
}
