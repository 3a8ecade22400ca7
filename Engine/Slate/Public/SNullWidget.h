#pragma once

#include "SWidget.h"

// The empty widget that fills slots without content: no size, nothing painted, never hit. One instance is shared.
class SNullWidget
{
public:
	static const TSharedRef<SWidget> NullWidget;
};
