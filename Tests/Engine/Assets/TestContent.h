#pragma once

#include "../Core/LogCapture.h"
#include "../Core/TemporaryFolder.h"

#include "Paths.h"

#include <gtest/gtest.h>
#include <string>

// A project in a temporary folder whose Content folder tests fill. The loader keeps what it loaded for the whole
// run, so each test writes below a folder of its own name ("/Game/<TestName>/...").
class ContentTest : public testing::Test
{
protected:
	ContentTest() : Folder(testing::UnitTest::GetInstance()->current_test_info()->name())
	{
		for (char& Character : Folder)
		{
			Character = std::isalnum(static_cast<unsigned char>(Character)) ? Character : '_';
		}
		FPaths::SetProjectDir(FString(Project.Path()));
	}
	~ContentTest() override { FPaths::SetProjectDir(FString()); }

	// Writes Bytes to Content/<Folder>/<Relative>.
	void Write(const std::string& Relative, const std::string& Bytes) const
	{
		Project.Write("Content/" + Folder + "/" + Relative, Bytes);
	}
	// The object path "/Game/<Folder>/<Relative>.<Name>", Name being the last part of Relative.
	FString PathOf(const std::string& Relative) const
	{
		const std::string Name = Relative.substr(Relative.find_last_of('/') + 1);
		return FString("/Game/" + Folder + "/" + Relative + "." + Name);
	}

	FTemporaryFolder Project;
	std::string Folder;
};
