#pragma once
// A small table-driven state machine: each state is a record of an entry, an
// update and an exit operation of the owner, any of which may be absent.

#include <cstddef>

template <class Owner, int StateCount> class StateMachine {
public:
    using Operation = void (Owner::*)(StateMachine&);
    struct Record {
        Operation entry = nullptr;
        Operation update = nullptr;
        Operation exit = nullptr;
    };

    explicit StateMachine(Owner& owner)
        : m_owner(owner)
    {
    }
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    void setRecord(int state, const Record& record) { m_records[state] = record; }
    int getState() const { return m_iCurrent; }

    // Runs the current state's exit, makes `state` current and runs its entry;
    // setting the current state again runs both again.
    void setState(int state)
    {
        run(m_records[m_iCurrent].exit);
        m_iCurrent = state;
        run(m_records[m_iCurrent].entry);
    }
    void update() { run(m_records[m_iCurrent].update); }

private:
    void run(Operation op)
    {
        if (op != nullptr)
            (m_owner.*op)(*this);
    }

    Record m_records[StateCount];
    int m_iCurrent = 0;
    Owner& m_owner;
};
