-- The reminder check asks every 30 seconds for the reminders due and not yet fired. Nearly all
-- reminders due by now have fired, yet through the time index the question reads each of them,
-- from the table to see its flag: thousands of rows, and their pages held in the cache. This
-- partial index holds only the unfired ones; its condition is the question's own, so SQLite
-- can use it.

CREATE INDEX IF NOT EXISTS idx_reminders_pending ON reminders(remind_at) WHERE is_fired = 0;
