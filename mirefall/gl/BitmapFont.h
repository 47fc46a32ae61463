// Window-system fonts turned into GL bitmap display lists (one list per cp1251 character).
#pragma once
#include <string>

namespace mirefall::gl {

// Finds the installed face for family (fontconfig), renders the cp1251 characters
// first..first+count-1 at a cell height of `height` pixels and compiles each as a glBitmap
// into the display list listBase + code - first. `width` is the average character width
// asked for. false when no face could be opened (the lists then stay empty).
bool UseFontBitmaps(const std::string& family, int width, int height, int first, int count,
                    unsigned listBase);

}  // namespace mirefall::gl
