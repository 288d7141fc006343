#include "engine/backends/web/BrowserPage.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <string>

#include "engine/backends/loop/PageQuery.h"
#include "engine/core/AtomicFile.h"

namespace eng {

void KeepWritesInBrowserStorage() {
    SetAfterAtomicWrite([](const std::string&) {
        // The page's script coalesces overlapping copies into one that follows them.
        EM_ASM({
            if (Module.tcPersist)
                Module.tcPersist();
        });
    });
}

bool CanvasCssSize(int& width, int& height) {
    double w = 0.0;
    double h = 0.0;
    if (emscripten_get_element_css_size("#canvas", &w, &h) != EMSCRIPTEN_RESULT_SUCCESS ||
        w < 1.0 || h < 1.0)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace eng

// The page asks the game with Module.ccall('tc_page_query', 'string', ['string'], [line]).
extern "C" EMSCRIPTEN_KEEPALIVE const char* tc_page_query(const char* line) {
    static std::string answer;
    answer = eng::AnswerPageQuery(line ? line : "");
    return answer.c_str();
}
