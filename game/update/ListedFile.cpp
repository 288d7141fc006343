/*
 * Judges one entry of an update list, name first and then MD5, and builds the URL it is fetched
 * from.
 */
#include "game/update/ListedFile.h"

#include "engine/core/Log.h"
#include "engine/net/HttpTransfer.h"
#include "game/update/SafeName.h"

namespace game {

bool AcceptListedFile(std::string_view name, std::string_view md5, EUpdateRoute route,
                      UpdateJournal& journal) {
    std::string why = WhyNotInstallable(name, route);
    if (why.empty() && !IsMd5Text(md5))
        why = "no valid MD5 (\"" + PrintableName(md5) + "\")";
    if (why.empty())
        return true;
    // The name is escaped because it comes from the server, and a control character could split
    // the log line.
    const std::string line = "refused \"" + PrintableName(name) + "\": " + why;
    eng::Log::Warning("update list entry " + line);
    journal.Refuse(line);
    return false;
}

std::string ListedFileUrl(const std::string& base, const std::string& name) {
    return base + "/" + eng::EncodeUrlPath(name);
}

}  // namespace game
