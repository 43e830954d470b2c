#pragma once
#include <string>
#include <vector>

// Hands a message to the system's sendmail interface: `program -i --
// recipients...`, started directly (no shell), the message on its standard
// input. Returns sendmail's exit status, or -1 with `error` set when it
// could not be run or did not end normally.
int RunSendmail(const std::string& program, const std::vector<std::string>& recipients, const std::string& message,
                std::string& error);
