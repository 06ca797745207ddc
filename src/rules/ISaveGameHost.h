#pragma once
// What the saved-game slots need of the game flow controller: the times and
// session number stored with a game, and its event log. The controller
// implements it; tests use a recording stand-in.

class ISaveGameHost {
public:
    virtual ~ISaveGameHost() = default;

    virtual double getGameTime() = 0;
    virtual void setGameTime(double seconds) = 0;
    virtual double getLastTutorialTimeStamp() = 0;
    virtual void setLastTutorialTimeStamp(double seconds) = 0;
    virtual int getGameSessionNumber() = 0;
    virtual void setGameSessionNumber(int number) = 0;
    // Writes the event log into `buffer` (zeroed, `capacity` bytes); returns
    // the bytes written, at most `capacity`.
    virtual int eventLogSaveToBuffer(char* buffer, int capacity) = 0;
    // Restores the event log from `length` bytes; returns the log's result.
    virtual int eventLogLoadFromBuffer(const char* buffer, int length) = 0;
};
