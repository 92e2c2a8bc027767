// The plug-in's module class comes with its own work.
