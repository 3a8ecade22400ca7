/*
 * Decodes a whole sound file through libsndfile into interleaved 16-bit samples and wraps them in
 * a USoundWave. The file's header is checked first and the object is made only after decoding
 * succeeds, so a failure leaves no half-filled wave behind. Looping comes from an optional JSON
 * file beside the sound.
 */
#include "SoundWave.h"

#include "FileHelper.h"
#include "JsonSerializer.h"
#include "Logging.h"
#include "ObjectMacros.h"
#include "Paths.h"
#include "UObjectGlobals.h"

#include <sndfile.h>

YORL_CLASS(USoundWave, USoundBase, "/Script/Engine", "SoundWave");

DEFINE_LOG_CATEGORY_STATIC(LogAudio)

namespace
{
// Files with more channels than this are refused rather than decoded.
constexpr int32 MaxChannels = 8;

const char* const SidecarExtension = ".sound.json";

// An open libsndfile handle, closed when it goes out of scope.
class FSoundFile
{
public:
	explicit FSoundFile(const FString& Path) : Info(), Handle(sf_open(*Path, SFM_READ, &Info)) {}
	~FSoundFile()
	{
		if (Handle)
		{
			sf_close(Handle);
		}
	}
	// A copy would close the same handle twice.
	FSoundFile(const FSoundFile&) = delete;
	FSoundFile& operator=(const FSoundFile&) = delete;

	bool IsUsable() const
	{
		// The last test keeps frames times channels within int32, by division so that the check
		// itself cannot overflow: stereo allows 1073741823 frames.
		return Handle && Info.channels > 0 && Info.channels <= MaxChannels && Info.samplerate > 0 && Info.frames > 0 &&
		       Info.frames <= INT32_MAX / Info.channels;
	}

	// Declared first: sf_open fills it in while Handle is made.
	SF_INFO Info{};
	SNDFILE* Handle = nullptr;
};
} // namespace

USoundWave* USoundWave::LoadFromFile(const FString& File, const FString& ObjectName)
{
	FSoundFile Decoder(File);
	if (!Decoder.IsUsable())
	{
		UE_LOG(LogAudio, Warning, "Sound %s cannot be decoded: %s", *File,
		       Decoder.Handle ? "no samples or an unusable layout" : sf_strerror(nullptr));
		return nullptr;
	}
	TArray<int16> Samples;
	Samples.SetNum(static_cast<int32>(Decoder.Info.frames * Decoder.Info.channels));
	const sf_count_t Frames = sf_readf_short(Decoder.Handle, Samples.GetData(), Decoder.Info.frames);
	if (Frames <= 0)
	{
		UE_LOG(LogAudio, Warning, "Sound %s cannot be decoded: %s", *File, sf_strerror(Decoder.Handle));
		return nullptr;
	}
	// Decoding may stop short of the header's count. If 90 of 100 stereo frames were read, 180
	// samples remain, and Duration below follows the 90.
	Samples.SetNum(static_cast<int32>(Frames * Decoder.Info.channels));

	USoundWave* Wave = NewObject<USoundWave>(nullptr, nullptr, ObjectName);
	Wave->NumChannels = Decoder.Info.channels;
	Wave->SampleRate = Decoder.Info.samplerate;
	Wave->Samples = std::move(Samples);
	Wave->Duration = static_cast<float>(static_cast<double>(Frames) / Decoder.Info.samplerate);
	Wave->bLooping = ReadLoopingFlag(File);
	return Wave;
}

bool USoundWave::ReadLoopingFlag(const FString& AudioFile)
{
	const FString Extension = FPaths::GetExtension(AudioFile, true);
	// The extension is cut off with its dot, so "N.wav" looks for "N.sound.json".
	const FString Sidecar = AudioFile.LeftChop(Extension.Len()) + SidecarExtension;
	FString Text;
	// Having no such file is normal and gives no warning.
	if (!FPaths::FileExists(Sidecar) || !FFileHelper::LoadFileToString(Text, Sidecar))
	{
		return false;
	}
	TSharedPtr<FJsonObject> Root;
	bool bLooping = false;
	// A missing "looping" field means false without a warning; one that is not a boolean is
	// reported.
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Root) ||
	    (Root->HasField("looping") && !Root->TryGetBoolField("looping", bLooping)))
	{
		UE_LOG(LogAudio, Warning, "Sound settings %s cannot be read; the sound does not loop", *Sidecar);
		return false;
	}
	return bLooping;
}
