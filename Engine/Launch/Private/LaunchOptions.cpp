/*
 * Reads the launcher's options out of the command line. Each parser searches the whole line for
 * its own switch and writes fields that no other parser touches, so their order does not matter
 * and an error set by one does not stop the rest. A missing switch leaves the defaults alone.
 */
#include "LaunchOptions.h"

#include "Logging.h"
#include "Parse.h"
#include "Paths.h"

DEFINE_LOG_CATEGORY_STATIC(LogLaunch)

namespace
{
void ParseProjectDir(const char* CommandLine, FLaunchOptions& Options)
{
	FString Directory;
	if (!FParse::Value(CommandLine, "project=", Directory))
	{
		return;
	}
	// Another folder in its place would read other content and write a new save there, so the run cannot go on.
	if (Directory.IsEmpty() || !FPaths::DirectoryExists(Directory))
	{
		Options.Error = FString::Printf("-project=%s is not an existing folder", *Directory);
		UE_LOG(LogLaunch, Error, "%s; nothing is run", *Options.Error);
		return;
	}
	Options.ProjectDir = Directory;
}

void ParseMaxFrames(const char* CommandLine, FLaunchOptions& Options)
{
	// Read as text first, to tell a missing switch from a bad value and to have the words for the
	// warning.
	FString Text;
	if (!FParse::Value(CommandLine, "maxframes=", Text))
	{
		return;
	}
	int32 MaxFrames = 0;
	if (!FParse::Value(CommandLine, "maxframes=", MaxFrames) || MaxFrames < 0)
	{
		UE_LOG(LogLaunch, Warning,
		       "-maxframes=%s is not a whole number of frames (0 or more); running until asked to quit", *Text);
		return;
	}
	Options.MaxFrames = MaxFrames;
}

void ParseFixedStep(const char* CommandLine, FLaunchOptions& Options)
{
	FString Text;
	if (!FParse::Value(CommandLine, "fixedstep=", Text))
	{
		return;
	}
	float FixedStep = 0.f;
	// Written as a negated test so that NaN is refused too; FixedStep <= 0 would let it through.
	if (!FParse::Value(CommandLine, "fixedstep=", FixedStep) || !(FixedStep > 0.f))
	{
		UE_LOG(LogLaunch, Warning, "-fixedstep=%s is not a positive number of seconds; using the real clock", *Text);
		return;
	}
	Options.FixedStep = FixedStep;
}

void ParseLevelPath(const char* CommandLine, FLaunchOptions& Options)
{
	FString First;
	// Split fails when the line has no blank; the whole trimmed line is then the one argument.
	if (!FString(CommandLine).TrimStartAndEnd().Split(" ", &First, nullptr))
	{
		First = FString(CommandLine).TrimStartAndEnd();
	}
	if (!First.IsEmpty() && !First.StartsWith("-") && !First.Contains("=") && !First.Contains("\""))
	{
		Options.LevelPath = First;
	}
}

void ParseExecCmds(const char* CommandLine, FLaunchOptions& Options)
{
	constexpr const char* Key = "ExecCmds=";
	FString Text;
	if (!FParse::Value(CommandLine, Key, Text))
	{
		return;
	}
	// Commas separate the commands, so an unquoted list runs to the first blank, not to its first comma.
	const FString Line(CommandLine);
	// The value begins right after the key. For -ExecCmds=a,b -x the scan stops at the blank after
	// b and Text becomes "a,b"; a quoted value keeps the text FParse read.
	const int32 Start = Line.Find(Key) + FString(Key).Len();
	if (Start < Line.Len() && Line[Start] != '"')
	{
		int32 End = Start;
		while (End < Line.Len() && Line[End] != ' ')
		{
			++End;
		}
		Text = Line.Mid(Start, End - Start);
	}
	TArray<FString> Commands;
	// Empty entries are dropped here, and those holding only blanks by the trim below, so "a,, ,b"
	// gives two commands.
	Text.ParseIntoArray(Commands, ",", true);
	for (const FString& Command : Commands)
	{
		if (const FString Trimmed = Command.TrimStartAndEnd(); !Trimmed.IsEmpty())
		{
			Options.ExecCmds.Add(Trimmed);
		}
	}
}

void ParseCommandlet(const char* CommandLine, FLaunchOptions& Options)
{
	FParse::Value(CommandLine, "run=", Options.Commandlet);
}
} // namespace

FLaunchOptions FLaunchOptions::Parse(const char* CommandLine)
{
	FLaunchOptions Options;
	ParseProjectDir(CommandLine, Options);
	ParseMaxFrames(CommandLine, Options);
	ParseFixedStep(CommandLine, Options);
	ParseLevelPath(CommandLine, Options);
	ParseExecCmds(CommandLine, Options);
	ParseCommandlet(CommandLine, Options);
	return Options;
}
