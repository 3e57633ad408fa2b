#pragma once
// DDL committed by another attachment of a test's database in a thread of its own, its
// transaction waiting on locks as another program's updater does.
#include "data/Query.h"
#include "sql/ConnectParams.h"
#include "sql/Database.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <string>
#include <thread>

// error: the engine's message, empty when it went through.
struct DdlElsewhere {
    DdlElsewhere(const sql::ConnectParams& params, std::string ddl)
        : thread([this, params, ddl] {
              try {
                  sql::Database other;
                  other.attach(params);
                  other.executeImmediate(ddl);
              } catch (const std::exception& e) {
                  error = e.what();
              }
              done = true;
          })
    {
    }
    // Whatever held the lock is let go, so that the thread ends.
    ~DdlElsewhere()
    {
        data::ReleaseKeptStatements();
        thread.join();
    }
    bool finished(std::chrono::milliseconds within)
    {
        const auto end = std::chrono::steady_clock::now() + within;
        while (!done && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return done;
    }

    std::atomic<bool> done{false};
    std::string error;
    std::thread thread;
};

