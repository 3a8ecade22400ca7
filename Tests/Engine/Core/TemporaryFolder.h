#pragma once

#include "UnrealString.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

// A fresh folder under /tmp for one test, removed with everything in it afterwards.
class FTemporaryFolder
{
public:
	FTemporaryFolder()
	{
		std::string Template = "/tmp/yorl-test-XXXXXX";
		const char* Made = ::mkdtemp(Template.data());
		EXPECT_NE(Made, nullptr);
		Root = Made ? Made : "";
	}
	FTemporaryFolder(const FTemporaryFolder&) = delete;
	FTemporaryFolder& operator=(const FTemporaryFolder&) = delete;
	~FTemporaryFolder()
	{
		std::error_code Error;
		std::filesystem::remove_all(Root, Error);
	}

	// The folder itself, without a trailing '/'.
	const std::string& Path() const { return Root; }
	FString operator/(std::string_view Relative) const { return FString(Root + "/" + std::string(Relative)); }

	// Writes Bytes exactly as given to Relative, creating its folders.
	FString Write(std::string_view Relative, std::string_view Bytes) const
	{
		const std::filesystem::path File = Root + "/" + std::string(Relative);
		std::filesystem::create_directories(File.parent_path());
		std::ofstream(File, std::ios::binary) << Bytes;
		return FString(File.string());
	}

	static std::string Read(const FString& File)
	{
		std::ifstream Stream(File.ToStdString(), std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
	}

private:
	std::string Root;
};
