#pragma once

#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

#include "data/Database.h"

// While alive, every SELECT on the planner connection is refused and writes still run: the
// read half of a read-then-write fails as it would on a busy or damaged file.
class SelectDenial
{
public:
    SelectDenial() { sqlite3_set_authorizer(handle(), &deny, nullptr); }
    ~SelectDenial() { sqlite3_set_authorizer(handle(), nullptr, nullptr); }

    SelectDenial(const SelectDenial &) = delete;
    SelectDenial &operator=(const SelectDenial &) = delete;

private:
    static sqlite3 *handle()
    {
        QVariant value = Database::instance().connection().driver()->handle();
        return *static_cast<sqlite3 **>(value.data());
    }

    static int deny(void *, int action, const char *, const char *, const char *, const char *)
    {
        return action == SQLITE_SELECT ? SQLITE_DENY : SQLITE_OK;
    }
};
