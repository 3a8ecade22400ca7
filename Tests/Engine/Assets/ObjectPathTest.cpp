/*
 * Feeds path strings to FObjectPath::Parse and checks that each is either split into mount point,
 * package-relative path and object name or refused. One parameterised body does the checking and
 * the table at the end supplies the rows, so a new parsing rule needs a new row rather than a new
 * test. Refusal is an unset optional, which a row expresses with a null MountPoint.
 */
#include "ObjectPath.h"

#include <gtest/gtest.h>

namespace
{
struct FPathCase
{
	const char* Path;
	// Null when the path must be refused.
	const char* MountPoint;
	const char* Relative;
	const char* Object;
};

class ObjectPathParse : public testing::TestWithParam<FPathCase>
{
};

TEST_P(ObjectPathParse, SplitsOrRefuses)
{
	const FPathCase& Case = GetParam();
	const TOptional<FObjectPath> Parsed = FObjectPath::Parse(Case.Path);
	// Stops here on a wrong outcome, so the null strings of a refused row never reach the
	// comparisons below.
	ASSERT_EQ(Parsed.IsSet(), Case.MountPoint != nullptr) << Case.Path;
	if (Parsed.IsSet())
	{
		EXPECT_EQ(Parsed.GetValue().MountPoint, Case.MountPoint);
		EXPECT_EQ(Parsed.GetValue().PackageRelativePath, Case.Relative);
		EXPECT_EQ(Parsed.GetValue().ObjectName, Case.Object);
		// The base leaves out mount point, object name and extension: "/Game/A/B/N.N" becomes
		// "/p/Content/A/B/N".
		EXPECT_EQ(Parsed.GetValue().GetContentFileBase("/p/Content/"), FString("/p/Content/") + Case.Relative);
	}
}

// Without a dot the last path part doubles as object name, and "/game" keeps its lower case in the
// result.
INSTANTIATE_TEST_SUITE_P(
    Paths, ObjectPathParse,
    testing::Values(
        FPathCase{"/Game/A/B/N.N", "Game", "A/B/N", "N"},
        FPathCase{"/Game/Audio/sfx_cash", "Game", "Audio/sfx_cash", "sfx_cash"},
        FPathCase{"/Game/Audio/Radio/lantern_fm_1.lantern_fm_1", "Game", "Audio/Radio/lantern_fm_1", "lantern_fm_1"},
        FPathCase{"/game/Look/M_YorlCity.M_YorlCity", "game", "Look/M_YorlCity", "M_YorlCity"},
        FPathCase{"/Engine/BasicShapes/Cube.Cube", "Engine", "BasicShapes/Cube", "Cube"},
        FPathCase{"/Game/N.N", "Game", "N", "N"}, FPathCase{"/Game/../Secret.Secret", nullptr, nullptr, nullptr},
        FPathCase{"/Game/A/../../etc/passwd", nullptr, nullptr, nullptr},
        FPathCase{"/Game/A/./N.N", nullptr, nullptr, nullptr}, FPathCase{"/Game//N.N", nullptr, nullptr, nullptr},
        FPathCase{"/Game/A\\..\\N.N", nullptr, nullptr, nullptr}, FPathCase{"/Game/A/N.", nullptr, nullptr, nullptr},
        FPathCase{"/Game/A/..", nullptr, nullptr, nullptr}, FPathCase{"/Game/", nullptr, nullptr, nullptr},
        FPathCase{"/Game", nullptr, nullptr, nullptr}, FPathCase{"Game/A/N.N", nullptr, nullptr, nullptr},
        FPathCase{"/Saved/N.N", nullptr, nullptr, nullptr}, FPathCase{"/Game/A\tB/N.N", nullptr, nullptr, nullptr},
        FPathCase{"", nullptr, nullptr, nullptr}));
} // namespace
