// The wall clock as a person reads it, for logs and file stamps only (no SDL). Game time comes
// from ticks (clock.h), never from here.
#pragma once
#include <ctime>
#include <string>

namespace host {

// t in the local time zone (localtime_r; localtime_s on Windows).
std::tm local_time(std::time_t t);
// Now, formatted with strftime ("%H:%M:%S"); at most 255 bytes.
std::string local_time_text(const char* format);

}  // namespace host
