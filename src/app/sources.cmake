# Sources of src/app: the headless tools and the window's play loop (main.cpp is the program's own).
list(APPEND APP_SOURCES
  app/Bot.cpp
  app/BalanceReport.cpp
  app/DinoThreat.cpp
  app/Play.cpp
  app/Shot.cpp
  app/SaveTransfer.cpp
  app/SessionRecording.cpp
  app/PlayerSettings.cpp
  app/Replay.cpp
  app/RunStore.cpp
  app/ReplayViewer.cpp
  app/Dump.cpp
  app/Sim.cpp
  app/SimOptions.cpp
  app/Services.cpp
  app/SimScript.cpp
  app/Usage.cpp
)
