#pragma once
// Errors of the connection layer and of the editable stream.
#include <string>

#include "manager/config/VKException.h"

namespace mng {

class VKEConnectionDB : public VKException {
public:
    using VKException::VKException;
    std::string className() const override { return "VKEConnectionDB"; }
};

// A library kind without a connection factory.
class VKEConnectionType : public VKEConnectionDB {
public:
    VKEConnectionType(int libType, std::string sourceFile, std::string function, int line);
    std::string className() const override { return "VKEConnectionType"; }
};

// A dataset that does not belong to the connection's library (or none).
class VKEUnknownDataSet : public VKEConnectionDB {
public:
    VKEUnknownDataSet(const std::string& dataSetName, std::string sourceFile,
                      std::string function, int line);
    std::string className() const override { return "VKEUnknownDataSet"; }
};

// A server kind that no parameter setter knows.
class VKEUnknownDB : public VKException {
public:
    VKEUnknownDB(int dbKind, std::string sourceFile, std::string function, int line);
    std::string className() const override { return "VKEUnknownDB"; }
};

// A write the server refused because another transaction changed the row or holds it
// (update conflict, lock conflict): the engine's error, or a database error wrapping it.
bool concurrentUpdate(const std::exception& e);

class VKEStreamDB : public VKEDatabase {
public:
    using VKEDatabase::VKEDatabase;
    std::string className() const override { return "VKEStreamDB"; }
};

}  // namespace mng
