# Every mesh the generator writes into the game data, by name.
set(TIDEWICK_MESH_NAMES
  Hero Crab Eel Puffer Jelly Angler
  Point ExtraPoint Shield Attack Speed Time Artifact Freeze Life
  Bubble Frozen Teleport
  Rock1 Rock2 Boulder CoralBranch CoralFan CoralBrain WreckHull WreckMast Barrel
  Pillar PillarBroken Arch IceSpire IceBlock Vent LavaRock Kelp Anemone
  Shell Pebble Weed Starfish Plank Urchin
)
