#pragma once
// A monitor rig with caption labels, each inside its own container on a
// canvas, and a camera rendering into a texture per monitor.
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "studio/talvorin_monitor_canvas_rig.h"
#include "studio_test_support.h"

namespace studio_test {

struct Monitors {
  // `labels` captions with the given authored texts; the rig is left
  // inactive so a test can change its fields first (Activate()).
  Monitors(World& w, std::vector<std::string> texts, eng::Vec2 container = {200, 100}) {
    root = w.Make("Monitors");
    rig = root->AddComponent<studio::TalvorinMonitorCanvasRig>();
    for (size_t i = 0; i < texts.size(); ++i) {
      const std::string n = std::to_string(i + 1);
      eng::Object* canvasObject = root->CreateChild("Canvas " + n);
      canvasObject->AddComponent<eng::Canvas>();
      eng::Object* box = canvasObject->CreateChild("Contenitore");
      box->AddComponent<eng::RectTransform>()->SetFixed({0.5f, 0.5f}, container);
      eng::Object* labelObject = box->CreateChild("Categoria");
      labelObject->AddComponent<eng::RectTransform>()->SetFixed({0.5f, 0.5f}, {100, 40});
      auto* label = labelObject->AddComponent<eng::Label>();
      label->fontSize = 20;
      label->alignment = eng::TextAlignment::MiddleCentre;
      label->SetText(texts[i]);
      labels.push_back(label);
      rig->labesCategoriaDomanda.emplace_back(label);

      eng::Object* camObject = root->CreateChild("Camera " + n);
      auto* cam = camObject->AddComponent<eng::Camera>();
      auto* tex = root->CreateChild("Texture " + n)->AddComponent<eng::RenderTexture>();
      cam->targetTexture = tex;
      cameras.push_back(cam);
      textures.push_back(tex);
      rig->monitorCameras.emplace_back(cam);
    }
  }
  void Activate() { root->SetActive(true); }
  eng::RectTransform* Rect(size_t i) const { return labels[i]->rectTransform(); }
  // The label's text box in its container's space.
  eng::Rect Box(size_t i) const {
    const eng::Rect b = studio::TalvorinMonitorCanvasRig::LabelRect(*labels[i]);
    const eng::Vec2 p = Rect(i)->LocalPosition();
    return {b.x + p.x, b.y + p.y, b.w, b.h};
  }

  eng::Object* root;
  studio::TalvorinMonitorCanvasRig* rig;
  std::vector<eng::Label*> labels;
  std::vector<eng::Camera*> cameras;
  std::vector<eng::RenderTexture*> textures;
};

}  // namespace studio_test
