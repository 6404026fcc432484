// Creation and upgrade of the suite's database: see SuiteDatabase.h.
