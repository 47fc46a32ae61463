// The standard message and error boxes of the program (the last text is kept for tests).
#pragma once
#include <string>

namespace pack {

void ShowMessage(const std::string& text);  // information box, caption = application title
void ShowError(const std::string& text);    // error box, caption = application title
const std::string& LastMessage();
void ClearLastMessage();
void SetApplicationTitle(const std::string& title);

}  // namespace pack
