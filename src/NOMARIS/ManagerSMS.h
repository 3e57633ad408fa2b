#pragma once
// Notification addressees of Trandor's register: whether the SM_ tables exist, the checks of
// a notification phone and e-mail, the write of a person's contact into SM_ADRESACI and the
// settings dialog (installed by the screens module). Velmora's build keeps none of it: the
// register objects make a manager only when the feature is switched on for the process.
#include <functional>
#include <string>

namespace mng {
class ConnectionMan;
class PodmiotID;
class TransactionDB;
}  // namespace mng

namespace nms {

class ManagerSMS {
public:
    enum Kind { kPhone = 0, kEmail = 1 };
    using ParametersDialog = std::function<void(mng::ConnectionMan&, const mng::PodmiotID&)>;

    // Probes the tables; a failed probe goes to the error log and leaves the feature off.
    explicit ManagerSMS(mng::ConnectionMan* connection);
    bool isAvailable() const { return available_; }
    // An empty text passes; otherwise the whole text must match the kind's pattern.
    static bool validate(int kind, const std::string& text);
    // UPDATE OR INSERT of the person's phone (kPhone) or e-mail (kEmail) on the caller's
    // transaction; the other contact of an existing row stays. Nothing when not available.
    void saveContact(int kind, const std::string& text, const mng::PodmiotID& id, mng::TransactionDB& transaction);
    // The read-only settings dialog of the person.
    void showParameters(const mng::PodmiotID& id);

    // On in Trandor's process, off by default.
    static void setEnabled(bool on);
    static bool isEnabled();
    static void setParametersDialog(ParametersDialog dialog);

private:
    mng::ConnectionMan* connection_;
    bool available_ = true;
};

}  // namespace nms
