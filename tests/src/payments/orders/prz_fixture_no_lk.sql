/* An older register without the check-digit columns of debtor and creditor. */
ALTER TABLE PRZ_NREJPRZEL DROP WN_LK, DROP MA_LK;
