/*
 * Loads a resource only after the resources it depends on, using a table parsed from a text list.
 * Each request is a shared object held both by the manager's list and by the callbacks it waits
 * for, so it outlives its release while loads are still running. Dependency callbacks are counted,
 * and the last one triggers the request for the resource itself. Releasing marks the request and
 * gives back just the references it took. InitDependInfo has to run before requests that rely on
 * the table, as a name not found there loads without dependencies.
 */
#include "game/resources/DependResourceManager.h"

#include "engine/core/Log.h"
#include "game/app/GlobalVariable.h"
#include "game/resources/FilePath.h"
#include "game/resources/FileUtils.h"
#include "game/resources/ResourceManager.h"

#include <algorithm>
#include <utility>

namespace game {
namespace {

// Inner blanks stay: " a b " has its first and last letters at 1 and 3, which gives "a b". Text of
// blanks alone gives an empty view.
std::string_view Trim(std::string_view text) {
    constexpr std::string_view kBlank = " \t\r\n";
    const auto first = text.find_first_not_of(kBlank);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(kBlank);
    return text.substr(first, last - first + 1);
}

// Keeps empty parts and returns at least one, so callers may read the first part unchecked: "a$$b"
// gives "a", "" and "b". The parts are views into `text` and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const auto end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

}  // namespace

DependResource::DependResource(std::string name, std::vector<std::string> depends,
                               ResourceBack back)
    : resourceName(std::move(name)),
      dependList(std::move(depends)),
      resourceBack(std::move(back)) {}

// Static and given the shared pointer so that the closures can share ownership of the request.
void DependResource::Start(const std::shared_ptr<DependResource>& request) {
    if (request->dependList.empty()) {
        RequestResource(request);
        return;
    }
    const std::vector<std::string> depends = request->dependList;
    for (const auto& dependency : depends) {
        // The closure keeps the request alive until its callback has run.
        ResourceManager::Instance().CreateResource(
            dependency, AssetLoadFinish::Closure([request](std::int32_t, const CallbackParam&) {
                ++request->dependBackIndex;
                // Compared with the full list, not with the number asked for so far, so a callback
                // that runs inside CreateResource cannot start the resource early. With two
                // dependencies the count goes 1, then 2, and only the second call requests it. A
                // name listed twice is requested, counted and released twice.
                if (request->dependBackIndex ==
                    static_cast<std::int32_t>(request->dependList.size()))
                    RequestResource(request);
            }),
            CallbackParam(dependency), AssetLoadProgress{});
    }
}

void DependResource::RequestResource(const std::shared_ptr<DependResource>& request) {
    // The request may have been released while its dependencies were loading.
    if (request->released)
        return;
    // Set before the call, so that a release made from within the callback already knows there is
    // a reference to give back.
    request->resourceRequested = true;
    ResourceManager::Instance().CreateResource(
        request->resourceName,
        AssetLoadFinish::Closure([request](std::int32_t, const CallbackParam&) {
            // Checked again because a release can also come between this request and its callback.
            if (!request->released && request->resourceBack)
                request->resourceBack();
        }),
        CallbackParam{}, AssetLoadProgress{});
}

// For example, "a:b#c$d" gives a with the list b, c and d with an empty list.
DependMap DependResourceManager::ParseDependInfo(std::string_view text,
                                                 std::string_view sourceName) {
    DependMap depends;
    const auto entries = Split(text, '$');
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const auto fields = Split(entries[index], ':');
        const std::string name(Trim(fields[0]));
        if (name.empty())
            continue;
        // In "a:x$b$a:y" the third entry repeats a, so the warning names entry 3 and a keeps x.
        // Entries read up to then stay in the result, and empty entries count in the numbering.
        if (depends.count(name) != 0) {
            eng::Log::Warning("DependResourceManager " + std::string(sourceName) + " entry " +
                              std::to_string(index + 1) + ": name \"" + name +
                              "\" appears again; the rest of the list is not read");
            break;
        }
        std::vector<std::string> list;
        if (fields.size() > 1) {
            for (auto dependency : Split(fields[1], '#')) {
                dependency = Trim(dependency);
                if (!dependency.empty())
                    list.emplace_back(dependency);
            }
        }
        depends.emplace(name, std::move(list));
    }
    return depends;
}

void DependResourceManager::InitDependInfo() {
    const std::string file = FilePath::GetDataFilePath(GlobalVariable::g_strDependListPath, false);
    const std::string text = FileUtils::LoadStringFile(file);
    // An empty text leaves the present table as it is.
    if (text.empty()) {
        eng::Log::Warning("DependResourceManager   data==null");
        return;
    }
    m_dependsData = ParseDependInfo(text, file);
}

void DependResourceManager::CreateResource(const std::string& name, ResourceBack loadback) {
    std::vector<std::string> depends;
    if (ResourceManager::isUseBundle) {
        if (auto it = m_dependsData.find(name); it != m_dependsData.end())
            depends = it->second;
    }
    // The request gets its own copy of the list, so its release matches what it loaded even if the
    // table is read anew in between.
    auto request = std::make_shared<DependResource>(name, std::move(depends), std::move(loadback));
    // Listed before Start, so that a callback running during Start can already release it by name.
    dependList.push_back(request);
    DependResource::Start(request);
}

void DependResourceManager::ReleaseResource(const std::string& name) {
    auto it = std::find_if(dependList.begin(), dependList.end(),
                           [&](const auto& request) { return request->resourceName == name; });
    if (it == dependList.end())
        return;
    // Holds the request through the erase, which drops the list's own pointer to it.
    const std::shared_ptr<DependResource> request = *it;
    dependList.erase(it);
    request->released = true;
    // Start asked for all of these at once, so each has a reference to give back even if its
    // callback is still to come.
    for (const auto& dependency : request->dependList)
        ResourceManager::Instance().ReleaseResource(dependency);
    // A reference never taken is not given back: it would be another holder's.
    if (request->resourceRequested)
        ResourceManager::Instance().ReleaseResource(request->resourceName);
}

}  // namespace game
