#pragma once

#include "Commandlet.h"

// `VellicorHD -run=YorlStripProps`: a commandlet that does nothing and succeeds.
class UYorlStripPropsCommandlet : public UCommandlet
{
public:
	// Returns 0 at once; Params is not read.
	int32 Main(const FString& Params) override;
};
