#pragma once
// LogoRegiaController: lets the direction drive the studio's LED sign and
// monitors without holding references to them. Its thirty-six commands
// (no argument or one int, float or text) are entry points for timeline
// signals and scene controls; each finds its target through the studio root
// and forwards. A missing target is looked up again by every command for it,
// with one warning per failed lookup.
#include <string>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/reflection.h"

namespace studio {

class LogoLedController;
class TalvorinMonitorCanvasRig;

class LogoRegiaController : public eng::Component {
 public:
  // Sign commands.
  void TurnOnAll();
  void TurnOffAll();
  void FadeInAll();
  void FadeOutAll();
  void FlickerAll();
  void PlayExclamationBlink();
  void PlayOneByOne();
  void PlayRunningLight();
  void StopAllEffects();
  void TurnOn(int index);
  void TurnOff(int index);
  void FadeIn(int index);
  void FadeOut(int index);
  void Flicker(int index);
  void SetMaster(float value);
  void SetAllIntensity(float value);
  void Chase(float delayBetweenLetters);

  // Monitor commands.
  void MonitorSetCategoriaDomanda(std::string categoria);
  void MonitorImpostaTestoLabel(std::string testo);
  void MonitorResetCategoriaDomanda();
  void MonitorAvviaMovimentoLabel();
  void MonitorFermaMovimentoLabel();
  void MonitorCategoriaGeografia();
  void MonitorCategoriaStoria();
  void MonitorCategoriaArti();
  void MonitorCategoriaLiteradura();
  void MonitorCategoriaCinema();
  void MonitorCategoriaMusica();
  void MonitorCategoriaCorpus();
  void MonitorCategoriaNatura();
  void MonitorCategoriaChimica();
  void MonitorCategoriaAstronomia();
  void MonitorCategoriaScientzia();
  void MonitorCategoriaMesuaras();
  void MonitorCategoriaSport();
  void MonitorCategoriaCulturaPop();

  static void Describe(eng::TypeBuilder<LogoRegiaController>& t);

 protected:
  void Start() override;

 private:
  void Recupera();
  void RecuperaMonitor();
  LogoLedController* Logo();
  TalvorinMonitorCanvasRig* Monitor();

  eng::Ref<LogoLedController> logo_;
  eng::Ref<TalvorinMonitorCanvasRig> monitor_;
};

}  // namespace studio
