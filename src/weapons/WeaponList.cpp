#include "weapons/WeaponList.h"

namespace sv2::weapons {

void WeaponList::Append(std::unique_ptr<WeaponRecord> record) {
    if (!record)
        return;
    m_list.Append(record.get());
    record.release();
}

void WeaponList::InsertBeforeCurrent(std::unique_ptr<WeaponRecord> record) {
    if (!record)
        return;
    m_list.InsertBeforeCurrent(record.get());
    record.release();
}

void WeaponList::Free() {
    m_list.Seek(0);
    while (m_list.Current())
        std::unique_ptr<WeaponRecord> doomed(m_list.RemoveCurrent());
    m_list.Clear();
}

void FreeWeaponList(WeaponList& list) {
    list.Free();
}

} // namespace sv2::weapons
