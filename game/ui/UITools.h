#pragma once

#include <memory>
#include <string>

#include "engine/resources/Asset.h"

namespace eng {
class Node;
}

namespace game {

class UITools {
  public:
    // The texture at store path `str`, else at `str` + "_[Paint]"; null (with an error log
    // when both are missing) otherwise, and for an empty path.
    static std::shared_ptr<eng::TextureAsset> GetSprite(const std::string& str);
    static void SetButtonEnable(eng::Node* obj, bool enabled);
    static void SetItemIcon(int id, eng::Node* textureobj, eng::Node* qulityobj,
                            eng::Node* nameobj) {
        (void)id, (void)textureobj, (void)qulityobj, (void)nameobj;
    }
};

}  // namespace game
