-- Every start looks up the first and the latest row of each repeating series. With the start
-- time beside the rule they are the two ends of one index range instead of a sort of the whole
-- series. The index serves every look-up by rule the old one served, which goes.

DROP INDEX IF EXISTS idx_events_recurrence;
CREATE INDEX IF NOT EXISTS idx_events_series ON events(recurrence_id, start_time);
