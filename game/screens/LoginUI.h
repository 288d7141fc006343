#pragma once

#include <string>

#include "game/platform/AgeVerification.h"
#include "game/ui/UILogicBase.h"

namespace game {

// The start menu, the hub between runs. Its first creation in a process loads the save or
// makes a new player; every later creation saves.
class LoginUI : public UILogicInstance<LoginUI> {
  public:
    // The settings-store key of the verification state: 1 started, 100 done with.
    static constexpr const char* kShimingKey = "ShimingState";
    static constexpr int kShimingStarted = 1;
    static constexpr int kShimingDone = 100;

    void Open();
    void OnCreate(UIBehaviourBase* uibase) override;

    void NewGame(eng::Node* obj);
    void GoonGame(eng::Node* obj);
    void OpenSkill(eng::Node* obj);
    void OpenChengjiu(eng::Node* obj);
    void OpenSetting(eng::Node* obj);
    void OpenBook(eng::Node* obj);
    void OpenRecords(eng::Node* obj);
    // The daily run: asks first, saying whether this try is the day's scored one.
    void OpenDaily(eng::Node* obj);

    void StartShiming();
    void OnShimingResult(int code, const std::string& errorMsg);

    bool bfirstOpen = true;
    AgeVerificationConfig config;
    AgeVerification::ResultCallback callback;
    // The failed tables are told once per process.
    bool toldTableFailures = false;
    bool offeredInterruptedRun = false;

  private:
    friend class UILogicInstance<LoginUI>;
    LoginUI();
    void LoadOrMakePlayer();
    void TellAboutProblems();
    void ShowDailyBest();
    void StartDaily(bool scored);
};

}  // namespace game
