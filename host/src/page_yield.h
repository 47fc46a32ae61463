// The browser build's turns for the page: a game's thread gives the browser control while it
// sleeps, and its event polling gives it a turn when it has not slept for a while.
#pragma once

namespace host {

void page_yielded();          // the thread just came back from the browser
void yield_to_page_if_due();  // a turn for the page if none was given lately

}  // namespace host
