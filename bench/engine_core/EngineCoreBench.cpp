/*
 * Times the engine core without drawing: stepping a world of spinning nodes, searching it by name,
 * parsing a node template, and making and destroying copies of one. The step and search cases
 * share the scene from BuildScene, while the template cases share the text from PanelTemplate. The
 * template cases also register Spinner by name, because the text refers to the component only as a
 * word.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/NodeTemplate.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {

class Spinner : public eng::Cloneable<Spinner> {
  public:
    float angle = 0.0f;

  protected:
    void Update() override {
        angle += 90.0f * eng::Time::DeltaTime();
        node()->SetLocalEulerAngles({0.0f, 0.0f, angle});
    }
};

// 40 panels of 50 nodes: the size of a busy screen with its cards and effects.
void BuildScene(eng::World& world, int panels, int nodesPerPanel) {
    for (int p = 0; p < panels; ++p) {
        eng::Node* panel = world.CreateRoot("panel");
        eng::Node* parent = panel;
        for (int n = 0; n < nodesPerPanel; ++n) {
            eng::Node* child = parent->CreateChild(std::to_string(n));
            child->AddComponent<Spinner>();
            // Every fifth child becomes the parent of the next five, so 50 nodes hang ten levels
            // deep: nodes 0 to 4 under the panel, 5 to 9 under node 4, and so on.
            if (n % 5 == 4)
                parent = child;
        }
    }
}

void BM_StepUpdates2000Nodes(benchmark::State& state) {
    eng::Time::Reset();
    eng::World world;
    BuildScene(world, 40, 50);
    world.Step(1.0f / 30);
    for (auto _ : state)
        world.Step(1.0f / 30);
    // Counts the spinners; the 40 panel roots come on top and are not in the figure.
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_StepUpdates2000Nodes);

void BM_FindActiveMissIn2000Nodes(benchmark::State& state) {
    eng::World world;
    BuildScene(world, 40, 50);
    for (auto _ : state)
        benchmark::DoNotOptimize(world.FindActive("not there"));
}
BENCHMARK(BM_FindActiveMissIn2000Nodes);

std::string PanelTemplate(int nodes) {
    std::string text = "node Panel\n  layer UI\n";
    for (int i = 0; i < nodes; ++i) {
        text += "  node item" + std::to_string(i) + "\n    position (" + std::to_string(i) +
                ", 10, 0)\n    component Spinner\n      angle 45\n";
    }
    return text;
}

void BM_ParsePanelTemplate(benchmark::State& state) {
    eng::ComponentRegistry::Scoped spinner("Spinner", [](eng::ComponentFields& f) {
        auto s = std::make_unique<Spinner>();
        f.Read("angle", s->angle);
        return s;
    });
    const std::string text = PanelTemplate(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(eng::ParseNodeTemplate(text, "bench"));
}
BENCHMARK(BM_ParsePanelTemplate)->Arg(50);

void BM_InstantiateAndDestroyPanel(benchmark::State& state) {
    // Declared before the world and the template, so the registration outlives both.
    eng::ComponentRegistry::Scoped spinner("Spinner", [](eng::ComponentFields& f) {
        auto s = std::make_unique<Spinner>();
        f.Read("angle", s->angle);
        return s;
    });
    eng::World world;
    eng::Node* parent = world.CreateRoot("UIParent");
    auto tmpl = eng::ParseNodeTemplate(PanelTemplate(50), "bench");
    for (auto _ : state) {
        // Each copy is destroyed and flushed within its own iteration, so copies do not pile up
        // under the parent.
        eng::Destroy(eng::Instantiate(*tmpl, parent));
        world.FlushDestroyed();
    }
}
BENCHMARK(BM_InstantiateAndDestroyPanel);

}  // namespace
