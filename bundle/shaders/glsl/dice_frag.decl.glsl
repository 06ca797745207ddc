// Dice are polished: their highlights come out stronger than the material's.
