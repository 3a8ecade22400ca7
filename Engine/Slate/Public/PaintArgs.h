#pragma once

// Passed through every OnPaint call of one paint pass; it carries nothing a widget needs yet.
struct FPaintArgs
{
};
