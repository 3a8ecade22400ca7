/*
 * Keeps one process-wide delta time, which reads 0 until set.
 */
#include "App.h"

namespace
{
double DeltaTime = 0.0;
}

double FApp::GetDeltaTime()
{
	return DeltaTime;
}

void FApp::SetDeltaTime(double DeltaSeconds)
{
	DeltaTime = DeltaSeconds;
}
