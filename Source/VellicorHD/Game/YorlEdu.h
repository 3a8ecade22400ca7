#pragma once

#include "CoreMinimal.h"

// One step of education: studied for StudyTime seconds at a library after paying Tuition.
struct FYorlEdu
{
	FString Name;
	float StudyTime = 0.f;
	int64 Tuition = 0;
};
