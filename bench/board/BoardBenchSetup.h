#pragma once
// What the board's benchmarks need before a board can load, as the game's
// loader sets it up: the sample bundle, English texts, the content and
// resource caches, the engine's buffers for a screen of the benchmarks'
// height, and the bundle's rule pack read into a board and its game.

class BoardManager;
class ContentManager;
class NetGame;

// The bundle and the caches; the content manager they read from.
ContentManager* StartBoardBench();
// The bundle's "Devavor" rule pack into `board` and `game`; false when it
// did not load.
bool LoadBundleRulePack(ContentManager& content, BoardManager& board, NetGame& game);
