// A second program on a test's database: attaches to the file named on the command line
// (finding its engine root as the programs do) and answers one line per command read:
//   w TEXT   inserts TEXT into R and commits        -> "ok"
//   r        the committed rows of R, comma-joined   -> "A1,B1"
//   d TEXT   runs the DDL statement TEXT and commits, waiting on locks as the updater does
//                                                    -> "ok" or "error: ..."
//   q        detaches and ends
#include "sql/ConnectParams.h"
#include "sql/Database.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"

#include <exception>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    try {
        sql::ConnectParams p;
        p.database = argv[1];
        p.user = "SYSDBA";
        sql::Database db;
        db.attach(p);
        std::string line;
        while (std::getline(std::cin, line) && line != "q") {
            sql::Transaction tr(db);
            tr.start();
            sql::Statement st(db, tr);
            if (line.rfind("d ", 0) == 0) {
                try {
                    db.executeImmediate(line.substr(2), &tr);
                    tr.commit();
                    std::cout << "ok" << std::endl;
                } catch (const std::exception& e) {
                    std::cout << "error: " << e.what() << std::endl;
                }
            } else if (line.rfind("w ", 0) == 0) {
                st.prepare("INSERT INTO R (WHO) VALUES (?)");
                st.setParam(std::size_t{0}, core::Variant(line.substr(2)));
                st.execute();
                tr.commit();
                std::cout << "ok" << std::endl;
            } else {
                st.prepare("SELECT WHO FROM R ORDER BY WHO");
                st.open();
                std::string rows;
                while (st.fetch()) {
                    if (!rows.empty())
                        rows += ',';
                    rows += st.value(std::size_t{0}).toString();
                }
                tr.commit();
                std::cout << rows << std::endl;
            }
        }
        db.detach();
    } catch (const std::exception& e) {
        std::cout << "error: " << e.what() << std::endl;
        return 1;
    }
    return 0;
}
