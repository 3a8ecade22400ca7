#include "ConsoleManager.h"

// The renderer settings the game sets by name. The renderer reads them; only the screen percentage changes a
// picture.
static FAutoConsoleVariable CVarScreenPercentage("r.ScreenPercentage", "100",
                                                 "Percentage of the viewport's size the 3-D view is drawn at.");
static FAutoConsoleVariable CVarVolumetricFogGridPixelSize("r.VolumetricFog.GridPixelSize", "8",
                                                           "Pixels per cell of the volumetric fog grid.");
static FAutoConsoleVariable CVarScreenProbeDownsample("r.Lumen.ScreenProbeGather.DownsampleFactor", "16",
                                                      "Downsampling of the screen probes of indirect light.");
