/*
 * Splits an asset path into mount point, package path and object name, and joins the package path
 * to a content directory. "/Game/Props/Crate" gives Game, Props/Crate and Crate; with ".Lid"
 * appended, the object is Lid instead.
 */
#include "ObjectPath.h"

#include "Paths.h"

namespace
{
bool IsAcceptableSegment(const FString& Segment)
{
	if (Segment.IsEmpty() || Segment == "." || Segment == "..")
	{
		return false;
	}
	for (const char Character : Segment)
	{
		// Plain char may be signed; without the cast, UTF-8 bytes from 0x80 up would compare as
		// negative and be refused as control characters.
		const unsigned char Byte = static_cast<unsigned char>(Character);
		if (Byte < 0x20 || Byte == 0x7F || Character == '\\')
		{
			return false;
		}
	}
	return true;
}
} // namespace

TOptional<FObjectPath> FObjectPath::Parse(const FString& Path)
{
	if (!Path.StartsWith("/"))
	{
		return {};
	}
	TArray<FString> Segments;
	// Empty segments are kept so that "/Game//Crate" is refused below instead of being read as
	// "/Game/Crate".
	Path.RightChop(1).ParseIntoArray(Segments, "/", /*bCullEmpty*/ false);
	if (Segments.Num() < 2 || !(Segments[0] == "Game" || Segments[0] == "Engine"))
	{
		return {};
	}
	const FString Last = Segments.Last();
	FString Package;
	FString Object;
	if (!Last.Split(".", &Package, &Object))
	{
		Package = Last;
		Object = Last;
	}
	Segments.Last() = Package;
	FObjectPath Result;
	Result.MountPoint = Segments[0];
	for (int32 Index = 1; Index < Segments.Num(); ++Index)
	{
		if (!IsAcceptableSegment(Segments[Index]))
		{
			return {};
		}
		Result.PackageRelativePath = FPaths::Combine(Result.PackageRelativePath, Segments[Index]);
	}
	if (!IsAcceptableSegment(Object))
	{
		return {};
	}
	Result.ObjectName = Object;
	return Result;
}

FString FObjectPath::GetContentFileBase(const FString& ContentDir) const
{
	return FPaths::Combine(ContentDir, PackageRelativePath);
}
