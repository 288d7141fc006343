/*
 * Keeps one process-wide handler and answers query lines through it, turning a missing handler or
 * a std::exception into error text.
 */
#include "engine/backends/loop/PageQuery.h"

#include <exception>

namespace eng {
namespace {

PageQueryHandler& Handler() {
    // Built on first use, whichever function comes first.
    static PageQueryHandler handler;
    return handler;
}

}  // namespace

void SetPageQueryHandler(PageQueryHandler handler) {
    Handler() = std::move(handler);
}

std::string AnswerPageQuery(const std::string& line) {
    if (!Handler())
        return "error: no game is running";
    try {
        return Handler()(line);
    } catch (const std::exception& e) {
        return std::string("error: ") + e.what();
    }
}

}  // namespace eng
