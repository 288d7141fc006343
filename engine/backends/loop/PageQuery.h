#pragma once

#include <functional>
#include <string>

namespace eng {

// A line of text the page around the game (a browser test, a developer in the browser's
// console) asks the running game, and the game's answer. One handler; empty removes it.
using PageQueryHandler = std::function<std::string(const std::string& line)>;
void SetPageQueryHandler(PageQueryHandler handler);

// The handler's answer, or "error: no game is running" without one; a handler that throws
// answers "error: " and the reason.
std::string AnswerPageQuery(const std::string& line);

}  // namespace eng
